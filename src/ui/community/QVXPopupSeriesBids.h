#pragma once

#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;

namespace qv {

// Thirteen series badges to pick one from; the owner is called back and closes the popover.
class QVXPopupSeriesBids : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kBadgeSide = 40;
    using Handler = std::function<void(QVXPopupSeriesBids*)>;

    explicit QVXPopupSeriesBids(QWidget* parent = nullptr);

    QString screenClass() const override { return QStringLiteral("QVXPopupSeriesBids"); }
    void setBtnHandler(Handler handler) { m_btnHandler = std::move(handler); }
    const std::optional<QString>& currentSerie() const { return m_currentSerie; }
    // TOP, S01 ... S11, then the last button for SNC.
    QList<QPushButton*> buttons() const { return m_buttons; }
    const QStringList& seriesCodes() const { return m_seriesCodes; }

    QSize sizeHint() const override;

protected:
    void initView() override;

private:
    void picked(int index);

    QStringList m_seriesCodes;
    Handler m_btnHandler;
    std::optional<QString> m_currentSerie;
    QList<QPushButton*> m_buttons;
};

} // namespace qv
