#pragma once

#include "ui/shell/QVXPopupBasic.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>

namespace qv::test {

// Writes down every popup the application shows, once each: its text, and its title with it.
class PopupRecorder : public QObject {
public:
    PopupRecorder() { qApp->installEventFilter(this); }
    QStringList texts;
    QStringList titled; // "title: text"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* popup = qobject_cast<QVXPopupBasic*>(watched); popup && !m_seen.contains(popup)) {
                m_seen.append(popup);
                texts << popup->explStr;
                titled << popup->titleStr + QStringLiteral(": ") + popup->explStr;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QVXPopupBasic>> m_seen;
};

} // namespace qv::test
