-- The administrator (user 16394, the account set's super user) and the two
-- built-in groups. Group 0 holds every user; members of an administrator
-- group pass every rights check. The administrator starts without a
-- password: the host asks for one the first time it is used.

insert into t_UserGroup (FGroupID, FName, FDescription, FIsAdmin) values (0, '所有用户', '每个用户都属于该组', 0);
insert into t_UserGroup (FGroupID, FName, FDescription, FIsAdmin) values (1, '系统管理员组', '拥有全部权限', 1);

insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden, FPasswordHash, FPasswordSalt, FCreateDate)
select 16394, 'administrator', '系统管理员', 0, 1, 0, null, null, getdate();

insert into t_Group (FGroupID, FUserID) values (0, 16394);
insert into t_Group (FGroupID, FUserID) values (1, 16394);
