-- Users, groups, rights, logs, task locks and bill-number counters of the
-- account set.

-- Users of the account set. Passwords are kept only as a salted hash;
-- a user without a hash has no password set yet.
create table t_User (
    FUserID int not null primary key,
    FName varchar(80) not null,
    FDescription varchar(255) null,
    FType smallint not null default 0,
    FGroupID int not null default 0,
    FForbidden bit not null default 0,
    FPasswordHash varchar(128) null,
    FPasswordSalt varchar(64) null,
    FCreateDate datetime null
);
create unique index UX_t_User_Name on t_User (FName);

-- User groups; members of a group with FIsAdmin 1 hold every right.
create table t_UserGroup (
    FGroupID int not null primary key,
    FName varchar(80) not null,
    FDescription varchar(255) null,
    FIsAdmin bit not null default 0
);

-- Membership of users in groups (group 0 holds every user).
create table t_Group (
    FGroupID int not null,
    FUserID int not null,
    primary key (FGroupID, FUserID)
);
create index IX_t_Group_User on t_Group (FUserID);

-- Rights per user (FOwnerType 0) or group (FOwnerType 1) on one object of an
-- object group: the access bits granted (1 read, 2 add, 4 modify, 8 delete,
-- 32 run, 128 export, 256 search).
create table t_HostRight (
    FOwnerType smallint not null,
    FOwnerID int not null,
    FObjectType int not null,
    FObjectID int not null,
    FAccessMask int not null default 0,
    primary key (FOwnerType, FOwnerID, FObjectType, FObjectID)
);

-- Operation log written by the module's own SQL.
create table t_Log (
    FLogID int identity(1,1) not null primary key,
    FDate datetime not null,
    FUserID int not null,
    FFunctionID varchar(40) not null,
    FStatement int not null default 0,
    FDescription varchar(500) null,
    FMachineName varchar(80) null,
    FIPAddress varchar(40) null
);
create index IX_t_Log_Date on t_Log (FDate);

-- Rows of the host's log service (FSource 0) and transaction log (FSource 1).
create table t_HostLog (
    FLogID int identity(1,1) not null primary key,
    FSource smallint not null default 0,
    FDate datetime not null,
    FUserID int not null default 0,
    FFunctionID varchar(40) not null,
    FType int not null default 0,
    FDescription varchar(1000) null,
    FMachineName varchar(80) null,
    FIPAddress varchar(40) null
);
create index IX_t_HostLog_Date on t_HostLog (FDate);

-- Network task locks: one row per task held, by name.
create table t_TaskLock (
    FTaskID int identity(1,1) not null primary key,
    FTaskName varchar(255) not null,
    FTaskType int not null default 0,
    FHolder varchar(255) not null,
    FUserID int not null default 0,
    FMachineName varchar(80) null,
    FSince datetime not null
);
create unique index UX_t_TaskLock_Name on t_TaskLock (FTaskName);

-- Bill-number counters. FSource 0: the bill-number service, keyed by
-- transaction type; FSource 1: GetICBillNo, keyed by inventory bill kind.
-- A number is FPrefix followed by FCurNo padded with zeros to FLength digits.
create table t_BillNoRule (
    FSource smallint not null,
    FBillType int not null,
    FName varchar(80) not null,
    FPrefix varchar(20) not null default '',
    FLength smallint not null default 6,
    FCurNo int not null default 0,
    primary key (FSource, FBillType)
);
