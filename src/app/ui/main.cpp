// SPDX-License-Identifier: MIT
// kalvor: the city directory program. It reads no command-line arguments.
#include "DialogReporter.h"
#include "ProgramBody.h"
#include "app/Globals.h"
#include "platform/UserValues.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kalvor::DialogReporter reporter;
    kalvor::Globals globals;
    kalvor::IniUserValues values(
        kalvor::IniUserValues::defaultFile(std::string(kalvor::editionInfo().registrySubkey)));
    if (kalvor::globalInit(globals, reporter, values, {}) == kalvor::InitOutcome::Exit) return 0;
    return kalvor::runProgramBody(globals, reporter);
}
