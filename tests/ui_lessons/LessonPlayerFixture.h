#pragma once

// A signed-in session on the local server with the course's stores on the test bundles, and the
// lesson player opened at window level on the fixture chapter. Header-only.

#include "../ui_modes/ModeScreenFixture.h"

#include "lessons/Lexicon.h"
#include "lessons/LinHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/QVPrivileges.h"
#include "ui/lessons/LessonScreens.h"
#include "ui/lessons/QVXLinPlayerViewController.h"
#include "ui/shell/LinPlayerSetup.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {

class LessonPlayerFixture : public ModeScreenFixture {
public:
    // Each start keeps its progress apart.
    std::unique_ptr<QTemporaryDir> documents;

    // A fixture over fresh defaults and privileges, in English.
    static std::unique_ptr<LessonPlayerFixture> fresh() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVPrivileges::resetSharedForTesting();
        return std::make_unique<LessonPlayerFixture>();
    }

    static QString data(const QString& name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + name; }

    static LinPlayerSetup chapter(const QString& startDeal = QStringLiteral("A")) {
        QFile file(data(QStringLiteral("chapter.lin")));
        LinPlayerSetup setup;
        if (file.open(QIODevice::ReadOnly))
            setup.linString = QString::fromUtf8(file.readAll());
        setup.filename = QStringLiteral("Opening bids");
        setup.startDeal = startDeal;
        setup.kursa = QStringLiteral("KB1");
        setup.chapterInteger = 1;
        setup.lang = QStringLiteral("EN");
        setup.lessonDatas = {{QStringLiteral("name"), QStringLiteral("Intro")},
                             {QStringLiteral("file"), QStringLiteral("intro.txt")}};
        setup.chapterTags = {QStringLiteral("A"), QStringLiteral("B")};
        return setup;
    }

    // The lesson screens registered and the course's stores on the test bundles, with the signed-in
    // player's progress.
    void installCourse() {
        LessonScreens::registerScreens();
        Lexicon::Parts words;
        words.bundleFolder = data(QStringLiteral("Lexique.bundle"));
        words.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        Lexicon::installShared(std::make_unique<Lexicon>(words));
        LinHelper::Parts course;
        course.bundleFolder = data(QStringLiteral("SW.bundle"));
        documents = std::make_unique<QTemporaryDir>();
        course.documentsFolder = documents->path();
        course.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        auto helper = std::make_unique<LinHelper>(course);
        helper->setupForPlayer(playerID);
        LinHelper::installShared(std::move(helper));
    }

    // Signed in, the stores installed and the window open at size.
    bool startLessons(QSize size) {
        if (!start())
            return false;
        installCourse();
        window->resize(size);
        window->show();
        // The screen the player goes back to.
        wc().showViewController(new ArchiveStub, true);
        return QTest::qWaitForWindowExposed(window.get());
    }

    // The player on the chapter, shown and run to its first page.
    QVXLinPlayerViewController* open(const LinPlayerSetup& setup = chapter()) {
        QVXViewController* screen = ScreenFactory::create(QVXLinPlayerViewController::kScreenClass, setup);
        auto* player = qobject_cast<QVXLinPlayerViewController*>(screen);
        if (!player)
            return nullptr;
        wc().showViewController(player, true);
        return player;
    }

    void stopLessons() {
        LinHelper::installShared(nullptr);
        Lexicon::installShared(nullptr);
        stop();
    }
};

} // namespace qv::test
