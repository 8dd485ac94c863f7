#pragma once

#include "server/Error.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/shell/AccountPopup.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

class QLabel;

namespace qv {

enum class ChoosePseudoType {
    choose = 0,
    change = 1,
    facebookPseudoTaken = 2,
    facebookPseudoInvalid = 3,
    applePseudoTaken = 4
};

// The nickname prompt: the pseudo is checked on the server half a second after the last change, then
// sent by the road of the prompt's kind.
class QVXChoosePseudoViewController : public AccountPopup {
    Q_OBJECT
    // Callers that create the prompt by name set its kind and handler through these.
    Q_PROPERTY(int type READ typeValue WRITE setTypeValue)
    Q_PROPERTY(QVariant dismissHandler READ dismissHandlerValue WRITE setDismissHandlerValue)
public:
    static constexpr int kMaxLength = 32;
    static constexpr int kCheckDelayMs = 500;

    explicit QVXChoosePseudoViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXChoosePseudoViewController"); }
    // The first max UTF-16 units, never half of a surrogate pair.
    static QString cut(const QString& text, int max);

    ChoosePseudoType type() const { return m_type; }
    void setType(ChoosePseudoType type) { m_type = type; }
    bool showCloseBtn() const { return m_showCloseBtn; }
    void setShowCloseBtn(bool show) { m_showCloseBtn = show; }
    const std::function<void()>& dismissHandler() const { return m_dismissHandler; }
    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }
    const std::optional<QJsonObject>& facebookDatas() const { return m_facebookDatas; }
    void setFacebookDatas(const std::optional<QJsonObject>& datas) { m_facebookDatas = datas; }
    void setValidateActionBlock(std::function<void(const std::optional<QString>&)> block) {
        m_validateActionBlock = std::move(block);
    }
    // Opened by a refused Facebook sign-in: there is no session to link with, so it signs in again.
    bool facebookSignInRoad() const { return m_facebookSignInRoad; }
    void setFacebookSignInRoad(bool on) { m_facebookSignInRoad = on; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void textChanged();
    void checkPseudo();
    void onValidate();
    void onClose();
    void onFacebookLogin();

    const QTimer& timer() const { return m_timer; }
    // Tests run the pending check at once instead of waiting.
    bool fireTimer();
    QString checkImageName() const { return m_checkImageName; }
    FocusRingTextfield* pseudoTxtField() const { return m_pseudoTxtField; }
    QLabel* explLabel() const { return m_explLabel; }
    QLabel* expl2Label() const { return m_expl2Label; }
    QVXActivityIndicator* activityIndicator() const { return m_activityIndicator; }
    QVXRoundedButton* btn() const { return m_btn; }
    QVXRoundedButton* facebookLoginBtn() const { return m_facebookLoginBtn; }
    QWidget* orRowView() const { return m_orRow; }

    int typeValue() const { return int(m_type); }
    void setTypeValue(int value) {
        m_type = value >= 0 && value <= 4 ? ChoosePseudoType(value) : ChoosePseudoType::choose;
    }
    QVariant dismissHandlerValue() const { return QVariant::fromValue(m_dismissHandler); }
    void setDismissHandlerValue(const QVariant& value) {
        m_dismissHandler = value.value<std::function<void()>>();
    }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureForType();
    void setCheckImage(const QString& name);
    void showRule(const std::optional<QString>& error);
    void validateFacebook(const QString& pseudo);
    // A new prompt of the taken kind with the same data and road, in place of this one.
    void showTakenAgain();

    ChoosePseudoType m_type = ChoosePseudoType::choose;
    bool m_showCloseBtn = false;
    std::function<void()> m_dismissHandler;
    std::optional<QJsonObject> m_facebookDatas;
    std::function<void(const std::optional<QString>&)> m_validateActionBlock;
    bool m_facebookSignInRoad = false;
    QTimer m_timer;
    QString m_checkImageName;

    QPointer<QLabel> m_explLabel;
    QPointer<FocusRingView> m_pseudoBg;
    QPointer<FocusRingTextfield> m_pseudoTxtField;
    QPointer<QLabel> m_pseudoCheckImage;
    QPointer<QVXActivityIndicator> m_activityIndicator;
    QPointer<QLabel> m_expl2Label;
    QPointer<QVXRoundedButton> m_btn;
    QPointer<QWidget> m_orRow;
    QPointer<QVXRoundedButton> m_facebookLoginBtn;
};

} // namespace qv
