-- Rows of a new account-control database: the database type the service
-- lists and the schema version before the first upgrade step.

insert into t_ad_dbtype (FTypeID, FDBMSName, FVersion) values (1, 'Microsoft SQL Server', '');
insert into t_ad_SystemProfile (FKey, FCategory, FValue) values ('Version', 'Base', '1.0');
insert into t_ad_SystemProfile (FKey, FCategory, FValue) values ('CheckAcct', 'Base', '0');
