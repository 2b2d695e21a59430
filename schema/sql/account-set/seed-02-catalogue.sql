-- Catalogues every account set needs: base-data types, ADO column types and
-- the stored procedures the account set offers.

-- Retail base-data types (their list captions are the names) and the host's
-- item classes the module looks up.
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (1, '客户', 't_Organization', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (2, '部门', 't_Department', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (3, '职员', 't_Emp', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (4, '物料', 't_ICItem', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (5, '仓库', 't_Stock', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (8, '供应商', 't_Supplier', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (46, '分店', 't_ls_branchshop', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (47, 'POS机', 'T_Pos_RegPos', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (48, '班次', 't_LS_Shift', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (49, '收银员', 'T_Pos_cashier', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (620, 'POS功能预设', 'T_Pos_Function', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (621, '柜台', 'T_Pos_Counter', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (622, '营业员', 'T_Pos_ShopMan', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (623, '店组', 'T_Branch_Group_Info', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (624, '前台付款方式', 'T_Pos_PaymentType', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (625, '前台非交易收入', 'T_Pos_PaymentType', '');
insert into t_BaseDataItem (FItemClassID, FName, FSQLTableName, FRightUserID) values (626, '专柜费用', 'T_Pos_CounterFeeInfo', '');

insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (1, '001', '客户', 't_Organization');
insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (2, '002', '部门', 't_Department');
insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (3, '003', '职员', 't_Emp');
insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (4, '004', '物料', 't_ICItem');
insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (5, '005', '仓库', 't_Stock');
insert into t_ItemClass (FItemClassID, FNumber, FName, FSQLTableName) values (8, '008', '供应商', 't_Supplier');

-- Column types per ADO data type. FMaxPrecision, FMinScale and FMaxScale are
-- null where the type has no such limit; FActualType is the ADO type a column
-- of that type reports, FBindType the type its parameters are bound with,
-- FActualSize the storage size (null: the precision).
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (2, 'smallint', null, null, null, 2, 2, 2);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (3, 'int', null, null, null, 3, 3, 4);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (4, 'real', null, null, null, 4, 4, 4);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (5, 'float', null, null, null, 5, 5, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (6, 'money', null, null, null, 6, 6, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (7, 'datetime', null, null, null, 135, 135, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (11, 'bit', null, null, null, 11, 11, 1);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (14, 'decimal', 38, 0, 38, 131, 131, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (16, 'smallint', null, null, null, 2, 2, 2);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (17, 'tinyint', null, null, null, 17, 17, 1);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (20, 'bigint', null, null, null, 20, 20, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (72, 'uniqueidentifier', null, null, null, 72, 72, 16);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (128, 'binary', 8000, null, null, 128, 128, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (129, 'char', 8000, null, null, 129, 129, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (130, 'nchar', 4000, null, null, 130, 130, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (131, 'numeric', 38, 0, 38, 131, 131, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (133, 'datetime', null, null, null, 135, 135, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (135, 'datetime', null, null, null, 135, 135, 8);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (200, 'varchar', 8000, null, null, 200, 200, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (201, 'text', null, null, null, 201, 201, 2147483647);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (202, 'nvarchar', 4000, null, null, 202, 202, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (203, 'ntext', null, null, null, 203, 203, 1073741823);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (204, 'varbinary', 8000, null, null, 204, 204, null);
insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, FActualType, FBindType, FActualSize) values (205, 'image', null, null, null, 205, 205, 2147483647);

-- Stored procedures the account set offers (registered by this system).
insert into t_SupportedProc (FProcName) values ('GetICBillNo');
insert into t_SupportedProc (FProcName) values ('GetICMaxNum');
insert into t_SupportedProc (FProcName) values ('sp_PeriodFromDate');
insert into t_SupportedProc (FProcName) values ('GetPeriodStartEnd');
insert into t_SupportedProc (FProcName) values ('sp_ObjectInUsed');
insert into t_SupportedProc (FProcName) values ('sp_ObjectInUsed_Retail');
