#include "AccountControlService.h"

#include <csignal>

#include "AccountSetFile.h"
#include "CommandLine.h"
#include "Prompter.h"
#include "ServiceRequestFaults.h"
#include "ShopFolder.h"
#include "Sorvin123/Registration.h"
#include "Sorvin123/ServiceSettings.h"
#include "host/FailureCauses.h"
#include "host/ServerLogin.h"
#include "remoting/ObjectServer.h"
#include "ui/ToldMessages.h"

namespace retailhost {

namespace {

remoting::ObjectServer* running = nullptr;

extern "C" void stopServing(int) {
    if (running) running->stop();
}

}  // namespace

int AccountControlService::run(const CommandLine& options, Prompter& prompter) {
    auto& out = prompter.out();
    // The service's own classes, whatever the setting says about clients.
    Sorvin123::registerInProcessClasses();
    std::filesystem::path dir;
    if (!options.folder.empty()) dir = options.folder;
    else if (auto remembered = ShopFolder::defaultFolder()) dir = *remembered;
    else {
        out << "没有指定门店。请用 --shop DIR 指定门店。\n";
        return 2;
    }
    ShopFolder folder(dir);
    ShopSettings settings = folder.read();
    if (!settings.serverConnection.empty()) checkServerAccountSet(settings, prompter);
    host::publishServerLogin(folder.open(settings));
    std::string socket = options.socket;
    if (socket.empty()) socket = Sorvin123::serviceSocketSetting();
    if (socket.empty()) socket = Sorvin123::defaultServiceSocket();

    remoting::ObjectServer server(socket, Sorvin123::hostedProgIds());
    // What a client's clerk reads of a failure: the one wording of failures, noted as told.
    server.setErrorWording([](const automation::ErrorState& error) {
        // A request the service could not carry out as asked, by its cause;
        // any other failure through the one wording of failures.
        std::string told = requestFaultTold(error).value_or(host::toldFailure(error));
        ui::noteToldMessage(ui::MessageRoad::Service, told);
        return told;
    });
    running = &server;
    struct sigaction action {};
    action.sa_handler = stopServing;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    out << "账套管理服务已启动: " << socket << std::endl;
    server.run();
    running = nullptr;
    out << "账套管理服务已停止。" << std::endl;
    return 0;
}

}  // namespace retailhost
