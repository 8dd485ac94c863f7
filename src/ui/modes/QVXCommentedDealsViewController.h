#pragma once

#include "records/AuthorComments.h"
#include "server/Error.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class QVXMultilineTextField;

// The entrance to commented tournaments: the authors on the left, the selected author's screen on
// the right. The selected author is kept across showings.
class QVXCommentedDealsViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXCommentedDealsViewController");
    static inline const QString kNewFlag = QStringLiteral("NEW-CommentDeal");
    static constexpr int kRowHeight = 50;
    static constexpr int kListWidth = 320;

    explicit QVXCommentedDealsViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    // The author's picture: the server client's scheme and host, the server's path set as a path.
    static QString avatarAddress(const QString& protocol, const QString& host, const QString& path);
    // The row selected after an answer: the first one on the first non-empty answer, else the
    // one selected before (which may lie beyond a shorter list).
    static qint64 rowToSelect(bool hadList, qsizetype count, qint64 selected);

    const std::optional<QList<AuthorCommentsPtr>>& data() const { return m_data; }
    qint64 idxSelectedRow() const { return m_idxSelectedRow; }
    QVXViewController* authorVC() const { return m_authorVC; }
    QTableWidget* tableView() const { return m_tableView; }
    QWidget* contentView() const { return m_contentView; }

    void selectItem(qint64 row);
    void showAuthorViewControllerWithData(const AuthorCommentsPtr& author);
    void tableViewSelectionDidChange();
    void reloadData();

    void viewWillAppear() override;
    QSize sizeHint() const override { return {1100, 700}; }

protected:
    void initView() override;

private:
    void answered(const std::optional<QList<AuthorCommentsPtr>>& authors, const ErrorPtr& error);
    void emptyContent();

    std::optional<QList<AuthorCommentsPtr>> m_data;
    qint64 m_idxSelectedRow = 0;
    QPointer<QVXViewController> m_authorVC;
    bool m_reloading = false;

    QLabel* m_titleLabel = nullptr;
    QVXMultilineTextField* m_explLabel = nullptr;
    QTableWidget* m_tableView = nullptr;
    QWidget* m_horizontalSeparator = nullptr;
    QWidget* m_verticalSeparator = nullptr;
    QWidget* m_contentView = nullptr;
};

} // namespace qv
