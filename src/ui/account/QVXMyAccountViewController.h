/*
 * Declares a screen whose widgets are created in initView, filled by updateAccount and reachable
 * from outside through plain accessors. The two appearance methods work as a pair, the first
 * starting and the second ending the observation of window resizes. The click actions are public
 * as well, so they can be called without a button.
 */
#pragma once

#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QScrollArea>

class QLabel;

namespace qv {

// The signed-in account in the main screen: avatar, pseudo, whether the profile is complete, and
// the ways to the profile page, the profile editor and the change of account. Refilled at each
// appearance.
class QVXMyAccountViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXMyAccountViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXMyAccountViewController"); }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    // Run by the window's resize notifications while the screen is shown; each call adds one to
    // resizeCount.
    void windowDidLiveResize();
    void updateAccount();
    void onViewProfile();
    void onEditProfile();
    void onChangeAccount();

    QLabel* titleLabel() const { return m_titleLabel; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudoLabel() const { return m_pseudoLabel; }
    QLabel* profileStatusLabel() const { return m_profileStatusLabel; }
    QLabel* profileStatusIcon() const { return m_profileStatusIcon; }
    QVXRoundedButton* viewProfileBtn() const { return m_viewProfileBtn; }
    QVXRoundedButton* editProfileBtn() const { return m_editProfileBtn; }
    QVXRoundedButton* changeAccountBtn() const { return m_changeAccountBtn; }
    QScrollArea* scrollView() const { return m_scrollView; }
    int resizeCount() const { return m_resizeCount; }

    QSize sizeHint() const override { return {600, 560}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVXRoundedButton* actionButton(QWidget* parent, const QString& name, const QString& title,
                                   const QString& image);

    // The widgets belong to their Qt parents. These pointers are null until initView has run and
    // become null again if a widget is destroyed, so the accessors can return null.
    QPointer<QWidget> m_header;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_topBg;
    QPointer<QVXAvatarView> m_avatar;
    QPointer<QLabel> m_pseudoLabel;
    QPointer<QLabel> m_profileStatusLabel;
    QPointer<QLabel> m_profileStatusIcon;
    QPointer<QVXRoundedButton> m_viewProfileBtn;
    QPointer<QVXRoundedButton> m_editProfileBtn;
    QPointer<QVXRoundedButton> m_changeAccountBtn;
    QPointer<QScrollArea> m_scrollView;
    // Counts calls of windowDidLiveResize over the life of the screen; it is not reset when the
    // screen appears again.
    int m_resizeCount = 0;
};

} // namespace qv
