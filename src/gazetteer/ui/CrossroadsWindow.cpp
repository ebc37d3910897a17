// SPDX-License-Identifier: MIT
#include "gazetteer/ui/CrossroadsWindow.h"

#include "gazetteer/ui/FilteredList.h"
#include "platform/Cp1251Qt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kalvor::gazetteerui {

TCrossroadsWindow::TCrossroadsWindow(const gazetteer::TGazetteer& gazetteer, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), gazetteer_(gazetteer) {
    setObjectName(QStringLiteral("frmCrossroads"));
    setWindowTitle(QStringLiteral("Поиск перекрестков"));
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("edStreet"));
    box->setClearButtonEnabled(true);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("lbStreets"));
    streets_ = new TFilteredList(box, list, this);
    crossingList_ = new QListWidget(this);
    crossingList_->setObjectName(QStringLiteral("lbCrossroads"));
    showStreet_ = new QPushButton(QStringLiteral("Показать улицу"), this);
    showCrossing_ = new QPushButton(QStringLiteral("Показать перекресток"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    showStreet_->setObjectName(QStringLiteral("btnShowStreet"));
    showCrossing_->setObjectName(QStringLiteral("btnShowCrossroad"));
    close->setObjectName(QStringLiteral("btnClose"));

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Улицы города:"), this));
    left->addWidget(box);
    left->addWidget(list, 1);
    left->addWidget(showStreet_);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Перекрестки:"), this));
    right->addWidget(crossingList_, 1);
    right->addWidget(showCrossing_);
    lists->addLayout(left);
    lists->addLayout(right);
    auto* column = new QVBoxLayout(this);
    column->addLayout(lists, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    column->addLayout(bottom);
    resize(520, 420);

    connect(streets_, &TFilteredList::filtered, this, [this] {
        // When filtering leaves nothing selected, the first remaining street is selected before
        // the crossings are recomputed.
        if (!streets_->HasSelection()) streets_->Select(0);
        compute();
    });
    connect(streets_, &TFilteredList::moved, this, &TCrossroadsWindow::compute);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click copies the street's text into the box, which then drives the filtered list's
        // selection.
        streets_->SetBoxText(item->text());
        compute();
    });
    connect(streets_, &TFilteredList::listActivated, this, &TCrossroadsWindow::ShowSelectedStreet);
    connect(showStreet_, &QPushButton::clicked, this, &TCrossroadsWindow::ShowSelectedStreet);
    connect(crossingList_, &QListWidget::itemActivated, this,
            &TCrossroadsWindow::ShowSelectedCrossing);
    connect(showCrossing_, &QPushButton::clicked, this, &TCrossroadsWindow::ShowSelectedCrossing);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TCrossroadsWindow::Fill() {
    const map::TOrxMapList* objects = Objects ? Objects() : nullptr;
    // With no map, the filter is null, and compute() then lists no crossings. The filter is built
    // once per Fill() and reused for every street chosen afterwards.
    filter_ =
        objects ? std::make_unique<gazetteer::TCrossingFilter>(gazetteer_, *objects) : nullptr;
    streets_->SetContent(gazetteer_.streetList());
    streets_->Select(0);
    compute();
}

// The crossings of the street selected in the list.
void TCrossroadsWindow::compute() {
    // street_ is stored together with crossings_, so ShowSelectedCrossing sends the street whose
    // crossings are actually listed.
    street_ = streets_->Selected();
    crossings_.clear();
    const map::TOrxMapList* objects = Objects ? Objects() : nullptr;
    if (objects && filter_ && !street_.empty()) {
        // The wait cursor covers only the crossing search and is restored right after it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        crossings_ = gazetteer::crossingsOf(gazetteer_, *objects, street_, *filter_);
        QApplication::restoreOverrideCursor();
    }
    // Signals are blocked while the list is rebuilt, so clearing it and setting the first row
    // trigger no handlers.
    const QSignalBlocker block(crossingList_);
    crossingList_->clear();
    for (const auto& c : crossings_)
        crossingList_->addItem(cp1251::toQString(c.street));
    if (!crossings_.empty()) crossingList_->setCurrentRow(0);
}

void TCrossroadsWindow::ShowSelectedStreet() {
    if (streets_->HasSelection() && ShowStreet) ShowStreet(streets_->Selected());
}

void TCrossroadsWindow::ShowSelectedCrossing() {
    const int row = crossingList_->currentRow();
    // The row is checked against crossings_ because the list can be empty or have no current row.
    if (row < 0 || row >= static_cast<int>(crossings_.size())) return;
    // The crossing is copied out of crossings_ before the window closes and the show handler runs.
    const gazetteer::TCrossing crossing = crossings_[static_cast<std::size_t>(row)];
    close();
    if (ShowCrossing) ShowCrossing(street_, crossing);
}

} // namespace kalvor::gazetteerui
