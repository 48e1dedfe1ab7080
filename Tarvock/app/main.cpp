#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/app/ApplicationModule.h"

int main(int argc, char **argv)
{
    // Agent mode never returns and loads nothing of the application.
    Tarvock::PasskeyAgent::runIfRequested(argc, argv);
    return Tarvock::runApplication(argc, argv);
}
