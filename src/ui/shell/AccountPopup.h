#pragma once

#include "ui/kit/FocusRingView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qv {

// The look the account popups share: a white card with rounded corners, a dark band with the title
// and an optional close cross, and a column of content below it.
class AccountPopup : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kBandHeight = 80;
    static constexpr int kRadius = 40;

    explicit AccountPopup(QWidget* parent = nullptr);

    QWidget* topBg() const { return m_topBg; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }

    QSize sizeHint() const override;

protected:
    // Builds the band and the column; subclasses add their rows to body().
    void buildFrame();
    QVBoxLayout* body() const { return m_body; }
    void setCloseVisible(bool visible);
    void paintEvent(QPaintEvent* event) override;

    // A field box with its icon on a grey square; the field fills the rest.
    FocusRingView* fieldRow(const QString& name, const QPixmap& icon, QLineEdit* field,
                            QLabel** iconView = nullptr);
    QVXRoundedButton* validateButton();
    QVXRoundedButton* facebookButton();
    // The "or" label between two lines.
    QWidget* orRow(QLabel** label = nullptr);
    QLabel* textLabel(const QString& name, int size, bool bold = false);
    // The eye that shows or masks a password, at the end of its field row.
    QVXRoundedButton* eyeButton(FocusRingView* row, const QString& name);
    // "icon-eye-closed" while the password shows, else "icon-eye-open" tinted; answers the name.
    static QString setEyeImage(QVXRoundedButton* eye, bool passwordShown);
    // Rich text for a label from a localised text with "<b>" markup; each placeholder becomes value
    // as plain characters, so the value can neither open nor close bold.
    static QString boldMarkupHtml(const QString& markup, const QString& placeholder = {},
                                  const QString& value = {});
    // An underlined text link.
    QVXRoundedButton* linkButton(const QString& name, const QString& title);

private:
    QPointer<QWidget> m_topBg;
    QPointer<QLabel> m_titleLabel;
    QPointer<QVXRoundedButton> m_closeBtn;
    QVBoxLayout* m_body = nullptr;
};

} // namespace qv
