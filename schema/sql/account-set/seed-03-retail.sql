-- Built-in retail data: currencies, payment types, the default salesclerk,
-- the group of all shops and the POS function keys.
-- The exchange rates of HKD and USD, the names of the payment types and the
-- function keys with their default keys are this system's own choice.

insert into t_Currency (FCurrencyID, FNumber, FName, FExchangeRate, FFixRate, FScale) values (1, 'RMB', '人民币', 1, 1, 2);
insert into t_Currency (FCurrencyID, FNumber, FName, FExchangeRate, FFixRate, FScale) values (2, 'HKD', '港币', 0.92, 0, 2);
insert into t_Currency (FCurrencyID, FNumber, FName, FExchangeRate, FFixRate, FScale) values (3, 'USD', '美元', 7.1, 0, 2);

-- Payment types (FPayFlag '0'); these codes take their rate from their currency.
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('RMB', '0', '人民币', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('CHQ', '0', '支票', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('CRD', '0', '银行卡', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('HKD', '0', '港币', 0.92, 0, 2, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('USD', '0', '美元', 7.1, 0, 3, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('SAV', '0', '储值卡', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('VIP', '0', '会员积分', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('CHG', '0', '找零', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('SHP', '0', '购物券', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('RPA', '0', '返券', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('MOY', '0', '抹零', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('RTN', '0', '退货款', 1, 0, 1, '1', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('GIF', '0', '礼券', 1, 0, 1, '0', 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FCostAcctID, FPayMemo) values ('ORD', '0', '订金', 1, 0, 1, '1', 0, '');

-- The default salesclerk, which can be neither changed nor removed.
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values ('0000', '缺省营业员', '0', '');

-- The group of all shops (id 1, code 001).
insert into T_Branch_Group_Info (FItemID, FGroupID, FBranchID, FBranchNo, FGroupName, FNote, FDeleted, FComFlag) values (1, '001', 0, '', '所有店', '', 0, '0');

-- Function keys of the retail front desk (Type '1').
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F01', '结算', '结算', '+', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F02', '数量', '数量', '*', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F03', '单笔折扣', '单笔折扣', '/', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F04', '整单折扣', '整单折扣', '%', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F05', '单笔取消', '单笔取消', '-', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F06', '整单取消', '整单取消', 'c', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F07', '退货', '退货', 'r', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F08', '赠送', '赠送', 'g', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F09', '挂单', '挂单', 'h', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F10', '取单', '取单', 'j', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F11', '交易议价', '交易议价', 'p', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F12', '开钱箱', '开钱箱', 'o', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F13', '会员卡', '会员卡', 'v', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F14', '营业员', '营业员', 's', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F15', '商品查询', '商品查询', 'q', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F16', '交易查询', '交易查询', 't', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F17', '会员查询', '会员查询', 'm', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F18', '库存查询', '库存查询', 'k', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F19', '补打小票', '补打小票', 'b', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F20', '收银对账', '收银对账', 'd', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F21', '冲减积分', '冲减积分', 'i', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F22', '前台充值', '前台充值', 'f', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F23', '抹零', '抹零', 'z', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F24', '练习收银', '练习收银', 'l', '0', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F25', '参数设置', '参数设置', 'e', '1', '', '1');
insert into T_Pos_Function (FFuncId, FFuncName, FFuncUdname, FPosKey, Flag, Memo, Type) values ('F26', '系统管理', '系统管理', 'x', '1', '', '1');
