#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;
class QTextCharFormat;

namespace qv {

class AttributedTextLabel;

// The federation and club block: the federation's logo and names, the club's name over its city,
// flag and country; "not specified" for what the player has not declared.
class ProfileFederationViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfileFederationViewController");

    explicit ProfileFederationViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;

    QLabel* federationIcon() const { return m_federationIcon; }
    // "icon-no-fede" without federation, else empty.
    QString federationIconName() const { return m_federationIconName; }
    QLabel* federationLabel1() const { return m_federationLabel1; }
    QLabel* federationLabel2() const { return m_federationLabel2; }
    QLabel* clubLabel1() const { return m_clubLabel1; }
    AttributedTextLabel* clubLabel2() const { return m_clubLabel2; }

    QSize sizeHint() const override { return {460, 200}; }

protected:
    void initView() override;

private:
    QTextCharFormat valueFormat() const;

    QWidget* m_separator1 = nullptr;
    QLabel* m_federationIcon = nullptr;
    QString m_federationIconName;
    QLabel* m_federationLabel1 = nullptr;
    QLabel* m_federationLabel2 = nullptr;
    QLabel* m_clubLabel1 = nullptr;
    AttributedTextLabel* m_clubLabel2 = nullptr;
};

} // namespace qv
