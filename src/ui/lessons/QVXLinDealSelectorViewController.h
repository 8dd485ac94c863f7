#pragma once

#include "lessons/LinCourse.h"
#include "ui/shell/LinDealSelectorSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

class QTableWidget;

namespace qv {

class LessonCourseHeader;
class LessonRowCell;
class QVXRoundedButton;

// One chapter of the lesson course: its deals with their progress marks and a button proposing
// the next one (or the next chapter). A deal opens, by its type, the introduction page, a
// practice deal at the card table or a lesson deal in the lesson player.
class QVXLinDealSelectorViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXLinDealSelectorViewController");
    static constexpr int kButtonHeight = 50;
    static constexpr int kButtonSpace = 8;

    explicit QVXLinDealSelectorViewController(LinDealSelectorSetup setup, QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }

    QString kursa() const { return m_setup.kursa; }
    qint64 chapter() const { return m_setup.chapter; }
    qint64 totalNumChapter() const { return m_setup.totalNumChapter; }
    const QStringList& data() const { return m_data; }
    const QStringList& chapterTags() const { return m_chapterTags; }
    const std::optional<QList<qint64>>& dealTypes() const { return m_dealTypes; }
    const QJsonObject& lessonDatas() const { return m_lessonDatas; }
    LinCourse::Proposal proposal() const { return m_proposal; }

    LessonCourseHeader* header() const { return m_header; }
    QTableWidget* tableView() const { return m_tableView; }
    LessonRowCell* cell(int row) const;
    QVXRoundedButton* bottomBtn() const { return m_bottomBtn; }
    // The band holding the bottom button: 8 + 50 + 8 high, or hidden.
    QWidget* bottomBar() const { return m_bottomBar; }

    void load();
    void updateButton();
    void playDeal(qint64 index);
    // What the bottom button offers.
    void onBtn();
    void onNextChapter();
    void onBack();

    void viewWillAppear() override;

protected:
    void initView() override;

private:
    void reloadTable();
    void openIntroduction(qint64 index);
    void openPractice(const QString& tag, const QString& value);
    void openLesson(const QString& tag);
    // Back from a screen this one pushed.
    static void goBack();

    LinDealSelectorSetup m_setup;
    QString m_lng;
    QString m_bundle;
    std::optional<QString> m_linString;
    QStringList m_data;
    QStringList m_chapterTags;
    std::optional<QList<qint64>> m_dealTypes;
    QJsonObject m_lessonDatas;
    LinCourse::Proposal m_proposal;
    LessonCourseHeader* m_header = nullptr;
    QTableWidget* m_tableView = nullptr;
    QWidget* m_bottomBar = nullptr;
    QVXRoundedButton* m_bottomBtn = nullptr;
};

} // namespace qv
