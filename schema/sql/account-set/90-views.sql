-- Views of the account set. Each view is a statement of its own.

-- Conversion coefficient of every unit (FItemID is the unit's id).
create view vwICUnitCoe as
select FMeasureUnitID as FItemID, FUnitGroupID, FNumber, FName, FCoefficient
from t_MeasureUnit;

-- Barcodes per item and unit.
create view vw_barcode as
select FItemID, FUnitID, FBarCode as FBarcode
from t_ItemPrice
where FBarCode is not null and FBarCode <> '';

-- Shop groups with their member branches.
create view vw_BranchGroup as
select g.FItemID, rtrim(g.FGroupID) as FNumber, g.FGroupName as FName, g.FGroupID, g.FGroupName,
       g.FBranchID, g.FBranchNo, s.FNumber as FBranchNumber, s.FName as FBranchName,
       g.FNote, g.FDeleted, g.FComFlag
from T_Branch_Group_Info g
left join t_Stock s on g.FBranchID = s.FItemID;

-- Branch shops (item class 46): the warehouses whose number has two
-- characters; data rights live on the warehouse row.
create view t_ls_branchshop as
select FItemID, FNumber, FName, FParentID, FProperty, FTradetype, FBranchman, FBranchtel,
       FAddress, FDeleted, FRightUserID
from t_Stock
where len(FNumber) = 2;

-- Cashiers as base-data items (item class 49); data rights live on the
-- cashier row.
create view t_ls_cashier as
select FCashierNo as FItemID, FCashierNo as FNumber, FCashierName as FName, FBranchID, FBranchNo,
       case when Status = '0' then 0 else 1 end as FDeleted, FRightUserID
from T_Pos_cashier;
