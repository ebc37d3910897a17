// SPDX-License-Identifier: MIT
#pragma once
// TfrmFeedback, "Добавление организации": the organisation form. Its controls carry the
// names of TFeedbackForm's fields; a failed required-field check scrolls to the field, gives
// it the focus and shows the balloon "Обязательное поле" for 5000 ms. Sending runs on a
// worker thread; the send buttons are off until it ends.
#include "WorkerThread.h"
#include "online/FeedbackDelivery.h"
#include "online/FeedbackForm.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kalvor::onlineui {

class TBalloonHint;

struct FeedbackSetup {
    QString telephone;   // appended to lbDepsInfo
    QStringList cities;  // cmbCity's items
    QString city;        // the edition's city, selected when listed
    QStringList streets; // cmbStreet's items, sorted
    QStringList rubrics; // the rubric boxes' items
    std::function<QStringList(const QString& street)> houses; // a street's house numbers
    online::BodyContext body;                                 // "Выпуск" and "ID"
    online::FeedbackAddresses addresses;
    online::FeedbackSenders senders;
    // Shows a message box; tests record the texts instead.
    std::function<void(QWidget* parent, const QString& text)> message;
};

class TfrmFeedback : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFeedback(FeedbackSetup setup, QWidget* parent = nullptr);
    ~TfrmFeedback() override;

    online::TFeedbackForm form() const; // the controls' current content
    TBalloonHint* balloon() const { return balloon_; }
    bool sending() const { return sending_; }

    // The send commands: check the fields, then send in the background.
    void send(online::SendMethod method);

Q_SIGNALS:
    void sendFinished(); // for tests

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPanel();
    void streetChosen();
    void failAt(const online::FieldCheck& check);
    void setSendingEnabled(bool on);

    FeedbackSetup setup_;
    QScrollArea* sbSender_ = nullptr;
    QComboBox* cmbStreet_ = nullptr;
    QComboBox* cmbHouse_ = nullptr;
    QPushButton* btnSend_ = nullptr;
    QToolButton* btnMailType_ = nullptr;
    TBalloonHint* balloon_ = nullptr;
    TWorkerThread worker_;
    // Set by send(), cleared when its result reaches this window: the worker thread may
    // still be winding down then, and the next send must not be refused for it.
    bool sending_ = false;
};

} // namespace kalvor::onlineui
