#pragma once

#include "ui/shell/QVXViewController.h"

#include <functional>

namespace qv {

class ConventionList;
class QVXMultilineTextField;

// The first page of the conventions: the current profile with its description, then three rows
// (its details, another profile, the robots' conventions page) handed to the container by number.
class QVXAccountConventionMenuViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(bool cardsMode READ cardsMode WRITE setCardsMode)
public:
    using Handler = std::function<void(int)>;

    explicit QVXAccountConventionMenuViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXAccountConventionMenuViewController"); }

    bool cardsMode() const { return m_cardsMode; }
    void setCardsMode(bool cards) { m_cardsMode = cards; }
    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QVXMultilineTextField* profileLabel() const { return m_profileLabel; }
    QVXMultilineTextField* profileDescrLabel() const { return m_profileDescrLabel; }
    QWidget* separatorView() const { return m_separatorView; }
    ConventionList* tableView() const { return m_tableView; }

    // The two profile texts from the session's current profile.
    void update();
    void viewWillAppear() override;
    void rowClicked(int row);

    QSize sizeHint() const override { return {520, 420}; }

protected:
    void initView() override;

private:
    bool m_cardsMode = false;
    Handler m_handler;
    QVXMultilineTextField* m_profileLabel = nullptr;
    QVXMultilineTextField* m_profileDescrLabel = nullptr;
    QWidget* m_separatorView = nullptr;
    ConventionList* m_tableView = nullptr;
};

} // namespace qv
