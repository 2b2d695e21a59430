-- Base tables of the account-control database "AcctCtl": the catalogue of
-- account sets, their database types and the service's profile values.
-- The schema upgrade (version 1.1 onwards) adds FLevel to the catalogue and
-- creates the company, user, rights and backup tables itself.

create table t_ad_xwaccount_gl (
    FAcctID int identity(1,1) not null primary key,
    FAcctNumber varchar(80) not null,
    FAcctName varchar(255) not null,
    FConnectString varchar(1000) null,
    FNodeID int null default 0,
    FDBType int not null default 1,
    FServer varchar(80) null,
    FSysUser varchar(80) null,
    FSysPwd varchar(80) null,
    FDBName varchar(80) null,
    FVersion varchar(20) null,
    FCompanyName varchar(80) null,
    FDescription varchar(80) null,
    FCreator varchar(50) null,
    FCreateTime datetime null,
    FBackupTime datetime null
);
create index IX_t_ad_xwaccount_gl_Number on t_ad_xwaccount_gl (FAcctNumber);

create table t_ad_dbtype (
    FTypeID int not null primary key,
    FDBMSName varchar(80) not null,
    FVersion varchar(20) null
);

create table t_ad_SystemProfile (
    FKey varchar(80) not null,
    FCategory varchar(80) not null,
    FValue varchar(255) null,
    primary key (FKey, FCategory)
);
