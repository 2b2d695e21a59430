-- What the host's own services keep in an account set besides the users,
-- rights, logs, task locks and counters.

-- Which bills a user sees in the bill lists: 0 every bill, 1 the bills of
-- the members of the user's groups, 2 only the user's own. A user without
-- a row sees every bill; members of an administrator group always do.
create table t_HostUserBillView (
    FUserID int not null primary key,
    FViewMode smallint not null default 0
);

-- Per-user profiles: named sets of sections of named values, kept per file
-- name. FValueType is the value's VarType (2 Integer, 3 Long, 5 Double,
-- 6 Currency, 7 Date, 8 String, 11 Boolean); FValue its text.
create table t_HostUserProfile (
    FUserID int not null,
    FProfile varchar(255) not null,
    FFileName varchar(255) not null,
    FSection varchar(255) not null,
    FKey varchar(255) not null,
    FValueType smallint not null default 8,
    FValue varchar(4000) null,
    primary key (FUserID, FProfile, FFileName, FSection, FKey)
);

-- The host's sales-credit service: one row per credit adjustment that a
-- middle tier asked for (the invoice hooking service asks once per hook
-- group: FDoSwitch 1 when the group is made, 0 when it is removed). The
-- "SaleCredit" setting "RefuseAdjust" = '1' makes the service refuse.
create table t_SaleCreditAdjust (
    FID int identity(1,1) not null primary key,
    FGroupNo int not null,
    FDoSwitch int not null,
    FActType smallint not null default 0,
    FBillSource smallint not null default 0,
    FUserID int not null default 0,
    FDate datetime null
);

-- The buttons of the host's inventory toolbar, in FIndex order, as the
-- system service's IniBtns hands them to the inventory screens: pictures
-- (normal, selected), tool tip, whether it is a button (1) or a separator
-- (0), position in twips and the option the screen runs.
create table t_HostToolbarButton (
    FIndex int not null primary key,
    FFPicture varchar(255) not null default '',
    FSPicture varchar(255) not null default '',
    FToolTip varchar(255) not null default '',
    FISBtn int not null default 1,
    FLeft int not null default 0,
    FTop int not null default 0,
    FOpt int not null default 0
);
