#pragma once

#include "ui/kit/QVXRoundedButton.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

namespace qv {

class QVXPopupButtonData;
using QVXPopupButtonDataPtr = std::shared_ptr<QVXPopupButtonData>;

// One button of a generic popup. The handler gets the pressed button, or none when the popup runs
// it for the Return key of its text field.
class QVXPopupButtonData {
public:
    using Handler = std::function<void(QVXRoundedButton*)>;

    QVXPopupButtonData(QString title, Handler handler, QColor color, QColor titleColor)
        : m_title(std::move(title))
        , m_handler(std::move(handler))
        , m_color(std::move(color))
        , m_titleColor(std::move(titleColor)) {}
    static QVXPopupButtonDataPtr make(const QString& title, Handler handler, const QColor& color,
                                      const QColor& titleColor = Qt::white) {
        return std::make_shared<QVXPopupButtonData>(title, std::move(handler), color, titleColor);
    }

    const QString& title() const { return m_title; }
    const Handler& handler() const { return m_handler; }
    const QColor& color() const { return m_color; }
    const QColor& titleColor() const { return m_titleColor; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

private:
    QString m_title;
    Handler m_handler;
    QColor m_color;
    QColor m_titleColor;
    qint64 m_tag = -1;
};

} // namespace qv
