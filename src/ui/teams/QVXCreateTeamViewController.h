/*
 * Declares the screen that founds a team. Its widgets are created in initView(), not in the
 * constructor, and the accessors hand them out without giving up ownership. The public slots-like
 * methods are driven by the widgets' signals and handlers and expect the view to be built.
 */
#pragma once

#include "ui/shell/QVXViewController.h"

class QLabel;

namespace qv {

class QVXRoundedButton;
class TeamDescriptionEdit;
class TeamEditTitleTextField;

// Founding a team: a name checked while typed and on validation, a description, and the
// service's create call followed by a reload of the summary.
class QVXCreateTeamViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXCreateTeamViewController(QWidget* parent = nullptr);
    ~QVXCreateTeamViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXCreateTeamViewController"); }

    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* header() const { return m_header; }
    TeamEditTitleTextField* textfield() const { return m_textfield; }
    QLabel* labelFormat() const { return m_labelFormat; }
    TeamDescriptionEdit* textview() const { return m_textview; }
    QLabel* textviewFormat() const { return m_textviewFormat; }
    QVXRoundedButton* btn() const { return m_btn; }

    // Gives the name field the focus, one event loop turn later.
    void viewDidAppear() override;

    void nameDidChange();
    // Trims the description; an empty result brings the hint back.
    void restoreDescriptionPlaceholder();
    void onValidate();

    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;

private:
    void selectName();

    // The widgets are null until initView() has run; after that they belong to the Qt parent tree,
    // so nothing here deletes them.
    QLabel* m_titleLabel = nullptr;
    QWidget* m_header = nullptr;
    TeamEditTitleTextField* m_textfield = nullptr;
    QLabel* m_labelFormat = nullptr;
    TeamDescriptionEdit* m_textview = nullptr;
    QLabel* m_textviewFormat = nullptr;
    QVXRoundedButton* m_btn = nullptr;
};

} // namespace qv
