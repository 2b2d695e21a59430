-- Settings every new account set starts with.
-- Where the module names a setting but gives no default, this system chose:
-- PrintCardNum and PrintMemName 1 (print on the receipt), every other member
-- switch and limit 0 (off, no limit); ICClosed 1 (ready for business);
-- UnderStock 0 (no negative stock); AuditChoice, ZanGuMethod and the hooking
-- switches 0; shifts 08-14, 14-20, 20-02 of the next day; GL PeriodDates 12.

-- Member settings (the card desk updates these rows and never inserts them).
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'MCType', '0', '会员卡类型: 0 条码卡, 1 磁卡');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'SVCType', '0', '储值卡类型: 0 条码卡, 1 磁卡');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'CardNumProfix', '', '读卡器前缀');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'CardNumSuffix', '', '读卡器后缀');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'GoodsPointWork', '0', '商品积分设置是否有效');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'CoverCardNum', '0', '刷会员卡时掩盖卡号');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'PrintCardNum', '1', '会员前台消费打印卡号信息');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'UptMemMsgDirect', '0', '分店上传会员信息时即时更新会员档案');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'PrintMemName', '1', '会员前台消费打印会员姓名');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'BranchShareMem', '0', '会员在各分店通用');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'ManPointRuleIndep', '0', '门店自行管理会员类别积分规则');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'SetVipGiftAtZb', '0', '礼品设置由总部统一维护');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'SVCardShareType', '0', '储值卡使用范围: 0 限发卡店使用, 1 各分店通用');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'LeaveAmount', '0', '储值卡保底金额');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'DailyAmtLimit', '0', '储值卡每日限额');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'MaxFillAmount', '0', '储值卡最大充值金额 (0 不限)');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'MothlyAmtLimit', '0', '储值卡每月限额');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'AllowFillPlusAmt', '0', '储值卡充值金额允许为负');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'PrintCardShowNum', '0', 'POS消费时储值卡消费打印卡面号码');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'InputPSWOverLim', '0', '储值卡消费金额超过限额时需要输入密码');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'LimitAmount', '0', '需要输入密码的储值卡消费金额');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('VIP', 'PosSavingServerDb', '', '总部储值数据库: 服务器/数据库/用户/密码');

-- Inventory settings. The start and current period are the month the
-- account set is created in; the business system counts as initialised.
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) select 'IC', 'StartYear', convert(varchar(10), year(getdate())), '启用年度';
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) select 'IC', 'CurrentYear', convert(varchar(10), year(getdate())), '当前年度';
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) select 'IC', 'StartPeriod', convert(varchar(10), month(getdate())), '启用期间';
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) select 'IC', 'CurrentPeriod', convert(varchar(10), month(getdate())), '当前期间';
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'ICClosed', '1', '业务系统已完成初始化');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'AuditChoice', '0', '审核方式');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'UnderStock', '0', '允许负库存出库');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'ZanGuMethod', '0', '暂估冲回方式');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'g_branch_id', '0', '本机构分支机构ID (0: 非分店)');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'g_branch_no', '', '本机构分支机构编号 (空: 非分店)');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'NoHookPIWhenDiffQty', '0', '采购发票与入库单数量不同时不允许钩稽');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'NoHookSIWhenDiffQty', '0', '销售发票与出库单数量不同时不允许钩稽');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'ClearExpenseWhenUnHook', '0', '反钩稽时清除采购发票应付金额');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'SkipCheckWhenZeroQty', '0', '钩稽时跳过数量为零的物料检查');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'MakeZanGuVoucher', '0', '生成暂估凭证');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'PurchaseSupportPartiallyHook', '0', '采购发票支持部分钩稽');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('IC', 'SaleSupportPartiallyHook', '0', '销售发票支持部分钩稽');

-- Shift settings of the point of sale (time HH:mm:ss followed by the day, 1 or 2).
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'shift_ctrl', '0', '是否进行班次管理');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'shift_date', '0', '销售收银日期记班次日期');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_m_starttime', '08:00:001', '早班开始时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_m_endtime', '14:00:001', '早班结束时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_a_starttime', '14:00:001', '中班开始时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_a_endtime', '20:00:001', '中班结束时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_n_starttime', '20:00:001', '晚班开始时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_n_endtime', '02:00:002', '晚班结束时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_r_starttime', '00:00:001', '预留班开始时间');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('POS', 'pos_r_endtime', '00:00:001', '预留班结束时间');

-- Ledger settings: base currency and periods per year.
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('GL', 'FBWB', '1', '本位币 (t_Currency.FCurrencyID)');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('GL', 'PeriodDates', '12', '每年会计期间数');

-- Base-data options.
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('Base', 'DisplayDeleted', '0', '显示禁用的基础资料');
insert into t_SystemProfile (FCategory, FKey, FValue, FDescription) values ('Base', 'AutoNumbers', '0', '基础资料自动编号');
