// SPDX-License-Identifier: MIT
#pragma once
// Qt for the targets whose readers use it. startQt() is called from LLVMFuzzerInitialize:
// it keeps Qt's warnings about damaged pictures off the terminal and, for the targets that
// draw text, makes the QGuiApplication fonts need, on the offscreen platform.
#include <QGuiApplication>

#include <cstdio>

namespace kalvor::fuzz {

inline void startQt(bool gui) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    if (!gui) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Its own arguments: Qt takes out the ones it knows, and libFuzzer's are not for it.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

} // namespace kalvor::fuzz
