#pragma once

#include "live/LiveLanguages.h"
#include "records/QVTVChat.h"
#include "ui/live/QVXTVViewController.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <optional>

class QPushButton;
class QTimer;

namespace qv {

class LiveLanguageComboBox;
class LivePanelHost;

// The comments tab of the live bar: one commentary room of the followed table at a time, chosen by
// language, and for a commentator the languages that can still get a room. It opens the room of
// the user's language each time it is shown and keeps the bar's tabs disabled while a room loads.
class QVXTVCommentatorViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVCommentatorViewController");
    static constexpr std::chrono::milliseconds kLoadingInterval{500};
    static constexpr std::chrono::milliseconds kComboBoxInterval{250};
    static constexpr int kChatInputHeightMax = 150;

    // The host must outlive the panel.
    explicit QVXTVCommentatorViewController(LivePanelHost* host, QWidget* parent = nullptr);
    ~QVXTVCommentatorViewController() override;
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The locale that names the languages and gives the user's language ("fr_FR").
    QByteArray localeID() const { return m_localeID; }
    void setLocaleID(const QByteArray& id) { m_localeID = id; }
    void setTimerIntervals(std::chrono::milliseconds loading, std::chrono::milliseconds comboBox);

    void onReload();
    void updateDatas();
    void clearChatroom();
    void showChatroom(const QVTVChatPtr& chat);
    void confirmAddLanguage(const QString& code);
    void addLanguage(const QString& code);
    void updateLoadingTimer();
    void openAddLangComboBox();
    void comboBoxWillDismiss();
    void onLngBtn();
    void onLangComboBox(int index);
    void onAddLangComboBox(int index);
    std::optional<QString> languageName(const QString& code) const;

    // ---- State ----
    const QList<QVTVChatPtr>& chatrooms() const { return m_chatrooms; }
    const LiveLanguages& lists() const { return m_lists; }
    const std::optional<QString>& langCurrent() const { return m_langCurrent; }
    QVXChatRoomContainerViewController* currentChatVC() const { return m_currentChatVC; }
    bool loadingTimerActive() const;
    bool comboBoxTimerActive() const;

    // ---- Views ----
    QPushButton* langBtn() const { return m_langBtn; }
    LiveLanguageComboBox* langComboBox() const { return m_langComboBox; }
    LiveLanguageComboBox* addLangComboBox() const { return m_addLangComboBox; }
    QWidget* contentView() const { return m_contentView; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLangButton();
    void updateLangComboBox();
    void setButtonTitle(const QString& title);
    void stopComboBoxTimer();
    void stopLoadingTimer();
    void placeComboBoxes();

    LivePanelHost* m_host;
    QByteArray m_localeID;
    QList<QVTVChatPtr> m_chatrooms;
    QStringList m_langFromServer;
    LiveLanguages m_lists;
    std::optional<QString> m_langCurrent;
    // Owned through contentView; the viewer only hears of it.
    QPointer<QVXChatRoomContainerViewController> m_currentChatVC;
    QTimer* m_comboBoxTimer = nullptr;
    QTimer* m_loadingTimer = nullptr;

    QPushButton* m_langBtn = nullptr;
    LiveLanguageComboBox* m_langComboBox = nullptr;
    LiveLanguageComboBox* m_addLangComboBox = nullptr;
    QWidget* m_contentView = nullptr;
    QWidget* m_separator = nullptr;
};

} // namespace qv
