#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;

namespace qv {

class QVXPopupBasic;

// The message of a friend request in its popup or popover: at most kMaxLength characters (what is
// typed or pasted past it is not taken), with a count of those typed under the text, and the text
// of a request the server refused typed in again.
class FriendRequestField : public QObject {
    Q_OBJECT
public:
    // What the service takes.
    static constexpr int kMaxLength = 500;

    // Bounds the text view of the shown popup and fills it with `draft`; lives as long as the popup.
    static FriendRequestField* attach(QVXPopupBasic* popup, const QString& draft);

    QLabel* countLabel() const { return m_count; }
    static QString countText(qsizetype length);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FriendRequestField(QVXPopupBasic* popup);
    void textChanged();
    void placeCount();

    QPointer<QVXPopupBasic> m_popup;
    QLabel* m_count = nullptr;
};

} // namespace qv
