// SPDX-License-Identifier: MIT
// The first screen of cards after a name search for "а", side by side in one run: the time
// from the end of the statement to the first painted screen of the card list (offscreen),
// beside a plain QListView with uniform item sizes over the same identifiers (the anchor).
// Counters per run: statement_ms (the statement with every column copied, as a list read at
// once on the window's thread), worker_statement_ms (the same statement as the search worker
// reads it, banners left out: what the window's list gets), cards_ms, anchor_ms and their
// ratio. Editions: the demo edition the build writes into bin/, and the large edition
// (LargeEdition.h).
#include "LargeEdition.h"
#include "directory/DataBase.h"
#include "directory/SearchStatements.h"
#include "directory/ui/FirmList.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace kalvor;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Counts paint events of a viewport.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Processes events until the viewport has painted once more (what the user sees first).
void untilPainted(PaintCounter& counter) {
    int before = counter.paints;
    while (counter.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(); // the paint event has been delivered in full
}

void firstScreen(benchmark::State& state, const fs::path& cityKmap) {
    directory::TDataBase db;
    if (auto s = db.open(cityKmap, {}); !s) {
        state.SkipWithError(s.error().message.c_str());
        return;
    }
    const std::string sql =
        directory::sql::nameSearch(directory::MatchMode::Contains, cp1251::fromUtf8("а"));

    directoryui::TFirmListModel cards(db, false);
    directoryui::TFirmList list(cards);
    QStringListModel ids;
    QListView anchor;
    anchor.setUniformItemSizes(true);
    anchor.setModel(&ids);
    PaintCounter listPaints, anchorPaints;
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(&list), static_cast<QAbstractItemView*>(&anchor)}) {
        v->resize(500, 800);
        v->show();
    }
    list.viewport()->installEventFilter(&listPaints);
    anchor.viewport()->installEventFilter(&anchorPaints);
    QCoreApplication::processEvents();

    double statement = 0, workerStatement = 0, ours = 0, plain = 0;
    std::int64_t n = 0, rows = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!db.runQuery(db.RQuery, sql)) std::abort();
        statement += msSince(t0);
        directory::TDataQuery lean;
        lean.leaveOutBlobs(true);
        t0 = Clock::now();
        if (!db.runQuery(lean, sql)) std::abort();
        workerStatement += msSince(t0);
        db.RQuery.takeRows(std::move(lean));
        std::vector<directory::ListEntry> entries;
        entries.reserve(static_cast<std::size_t>(db.RQuery.recordCount()));
        for (int r = 0; r < db.RQuery.recordCount(); ++r)
            entries.push_back({r, db.RQuery.rows()[static_cast<std::size_t>(r)][0].asInt()});
        rows = static_cast<std::int64_t>(entries.size());
        // Alternate which side runs first, so that neither always finds the caches warm.
        bool oursFirst = (n++ % 2) == 0;
        for (int side = 0; side < 2; ++side) {
            auto t = Clock::now();
            if ((side == 0) == oursFirst) {
                cards.fill(entries, false);
                untilPainted(listPaints);
                ours += msSince(t);
            } else {
                QStringList names;
                names.reserve(static_cast<qsizetype>(entries.size()));
                for (const auto& e : entries)
                    names << QString::number(e.contactId);
                ids.setStringList(names);
                untilPainted(anchorPaints);
                plain += msSince(t);
            }
        }
        // The rest of the list's layout runs between events; it is not part of the first
        // screen, but it must not leak into the next run's time either.
        for (int i = 0; i < 2000; ++i)
            QCoreApplication::processEvents();
    }
    auto per = static_cast<double>(n);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["statement_ms"] = statement / per;
    state.counters["worker_statement_ms"] = workerStatement / per;
    state.counters["cards_ms"] = ours / per;
    state.counters["anchor_ms"] = plain / per;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_FirstScreenDemo(benchmark::State& s) {
    firstScreen(s, fs::path(KALVOR_BUILD_DIR) / "bin" /
                       std::string(editionInfo().dataSetFolderName) / "City.kmap");
}
void BM_FirstScreenLarge(benchmark::State& s) {
    firstScreen(s, bench::largeCityKmap());
}

BENCHMARK(BM_FirstScreenDemo)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstScreenLarge)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
