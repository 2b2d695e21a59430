-- The host's record of open logins to the account sets of this catalogue:
-- one row per login while the host program runs (see host/OpenLogins.h).
-- The account-control service counts an account set in use while a row of
-- a running process names it.

create table t_ad_OpenLogin (
    FLoginID int identity(1,1) not null primary key,
    FAcctID int not null,
    FUserName varchar(80) null,
    FMachineName varchar(100) not null,
    FProcessID int not null,
    FProcessStart bigint not null default 0,
    FLoginTime datetime null
);
create index IX_t_ad_OpenLogin_Acct on t_ad_OpenLogin (FAcctID);
