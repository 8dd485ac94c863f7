#pragma once

#include "ui/shell/QVXViewController.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace qv {

class ConventionCloseButton;
class ConventionList;
class ConventionManager;
class ConventionValidateBar;
struct ConventionEditorSetup;

// What the convention groups list and the option editor share: their inputs, a close button at the
// top, a title, the list and the validate bar at the foot. Inputs are set before the view loads;
// openers that know only the screen's name give them in a ConventionEditorSetup.
class ConventionScreen : public QVXViewController {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    static constexpr int kValidateBarHeight = 88;

    explicit ConventionScreen(QWidget* parent = nullptr);
    ~ConventionScreen() override;

    // The manager shown: one of the screen's own (a profile given), the one given, else the session's.
    ConventionManager* conventionManager() const;
    void setConventionManager(ConventionManager* manager) { m_manager = manager; }
    // Gives the screen a manager of its own on that profile, read-only; the session's is untouched.
    void setConventionProfile(qint64 profile);
    std::optional<qint64> conventionProfile() const { return m_conventionProfile; }
    bool usesSharedManager() const;

    bool cardsMode() const { return m_cardsMode; }
    void setCardsMode(bool cards) { m_cardsMode = cards; }
    bool editable() const { return m_editable && !m_conventionProfile; }
    void setEditable(bool editable) { m_editable = editable; }
    bool btnCross() const { return m_btnCross; }
    void setBtnCross(bool cross) { m_btnCross = cross; }
    const std::optional<QString>& convName() const { return m_convName; }
    void setConvName(const std::optional<QString>& name) { m_convName = name; }
    const Handler& closeHandler() const { return m_closeHandler; }
    void setCloseHandler(Handler handler) { m_closeHandler = std::move(handler); }
    const Handler& dismissHandler() const { return m_dismissHandler; }
    void setDismissHandler(Handler handler) { m_dismissHandler = std::move(handler); }

    // The inputs an opener gave by name; the groups screen and the editor add their own.
    void applySetup(const ConventionEditorSetup& setup);

    void onClose();
    void onValidate();

    ConventionCloseButton* closeBtn() const { return m_closeBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    ConventionList* tableView() const { return m_tableView; }
    ConventionValidateBar* validateBg() const { return m_validateBg; }

    QSize sizeHint() const override;

protected:
    void initView() override;
    // Room under the title for the screen's own fields.
    QVBoxLayout* headerExtras() const { return m_headerExtras; }
    virtual void rowClicked(int row) = 0;

private:
    ConventionManager* m_manager = nullptr;
    std::unique_ptr<ConventionManager> m_ownManager;
    std::optional<qint64> m_conventionProfile;
    bool m_cardsMode = false;
    bool m_editable = false;
    bool m_btnCross = false;
    std::optional<QString> m_convName;
    Handler m_closeHandler;
    Handler m_dismissHandler;

    ConventionCloseButton* m_closeBtn = nullptr;
    QLabel* m_titleLabel = nullptr;
    QVBoxLayout* m_headerExtras = nullptr;
    ConventionList* m_tableView = nullptr;
    ConventionValidateBar* m_validateBg = nullptr;
};

} // namespace qv
