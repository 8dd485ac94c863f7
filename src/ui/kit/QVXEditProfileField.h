#pragma once

#include "ui/kit/FocusRingView.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace qv {

class EditProfileHost;

// Base of the profile form's rows: a white box with a small title over one editing control, whose
// border becomes the focus ring while the control is edited. The title is 12 points high with no
// margin while the row is empty, 14 points with 2 above it while it shows a value.
class QVXEditProfileField : public FocusRingView {
    Q_OBJECT
public:
    explicit QVXEditProfileField(QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* icon() const { return m_icon; }
    int titleTopMargin() const { return m_titleTop; }
    int titleHeight() const { return m_titleHeight; }

    // The row fills the container.
    void fillContainer(QWidget* container);

    // Held weakly: a host that goes is forgotten. `object` is the host itself.
    void setParentVC(EditProfileHost* host, QObject* object);
    EditProfileHost* parentVC() const { return m_hostObject ? m_host : nullptr; }

    QSize sizeHint() const override { return {360, 52}; }

    // Beside the title while the text is at its limit, so that a cut or a refused letter is not silent.
    QLabel* limitNote() const { return m_limitNote; }

protected:
    void showLimitNote(bool atLimit, qsizetype limit);
    // Empty: title 12 high, no margin; filled: 14 high, 2 above.
    void setFilledTitle(bool filled);
    QVBoxLayout* column() const { return m_column; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_limitNote = nullptr;
    QVBoxLayout* m_column = nullptr;
    int m_titleTop = 0;
    int m_titleHeight = 12;
    EditProfileHost* m_host = nullptr;
    QPointer<QObject> m_hostObject;
};

} // namespace qv
