#pragma once
// `retail-host acctctl-service [--shop DIR] [--socket PATH]`: hosts the
// account-control service's classes for the other processes of this user on
// this computer, over a Unix-domain socket (see remoting/ObjectServer.h):
// PATH, else the setting "ServiceSocket" (Sorvin123/ServiceSettings.h),
// else Sorvin123::defaultServiceSocket(). The shop (DIR, else the shop made
// last) gives the data folder, the database server and its login (the
// server's password asked first when the shop is on a server that wants
// one). Prints a line when it listens and serves until SIGTERM or SIGINT.
#include <ostream>
#include <string>

namespace retailhost {

struct CommandLine;
class Prompter;

class AccountControlService {
public:
    static int run(const CommandLine& options, Prompter& prompter);
};

}  // namespace retailhost
