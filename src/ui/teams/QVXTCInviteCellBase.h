#pragma once

#include "ui/kit/QVXTableCellView.h"

#include <QPointer>
#include <QString>

#include <optional>

class QBoxLayout;

namespace qv {

class QVXRoundedButton;
class QVXTeamInvitesViewController;

// A request row of the invitations screen: refuse and accept on a received request, cancel on a
// sent one. Each answer goes to the server without confirmation and reloads the list.
class QVXTCInviteCellBase : public QVXTableCellView {
    Q_OBJECT
public:
    // answers: refuse and accept, else cancel.
    explicit QVXTCInviteCellBase(bool answers, QWidget* parent = nullptr);

    bool answers() const { return m_answers; }
    const std::optional<QString>& requestID() const { return m_requestID; }
    void setRequestID(std::optional<QString> id) { m_requestID = std::move(id); }
    // What an accepted request is told by: the team joined (player mode) or the player who joined
    // (team mode).
    void setJoinedWord(QString word) { m_joinedWord = std::move(word); }
    QVXTeamInvitesViewController* parentController() const;
    void setParentController(QVXTeamInvitesViewController* screen);

    // Refuse, accept; none on a sent request.
    QVXRoundedButton* btn1() const { return m_btn1; }
    QVXRoundedButton* btn2() const { return m_btn2; }
    // Cancel; none on a received request.
    QVXRoundedButton* btn() const { return m_btn; }

    void accept();
    void refuse();
    void cancel();

    QSize sizeHint() const override { return {500, 70}; }

protected:
    // The buttons at the end of the subclass's row.
    void addButtons(QBoxLayout* row);

private:
    QVXRoundedButton* makeButton(const QString& key, const QColor& color);

    bool m_answers;
    std::optional<QString> m_requestID;
    QString m_joinedWord;
    QPointer<QVXTeamInvitesViewController> m_parentController;
    QVXRoundedButton* m_btn1 = nullptr;
    QVXRoundedButton* m_btn2 = nullptr;
    QVXRoundedButton* m_btn = nullptr;
};

} // namespace qv
