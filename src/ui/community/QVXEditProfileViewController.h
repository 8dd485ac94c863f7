#pragma once

#include "records/PlayerInfo.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/shell/QVXViewController.h"

#include <QImage>
#include <QPointer>

#include <memory>

class QLabel;

namespace qv {

class EditProfileTextfieldComboField;
class EditProfileTextfieldField;
class EditProfileTextviewField;
class QVXAvatarView;
class QVXRoundedButton;

// The player's own profile: the picture over a form of twelve rows in three sections, sent to the
// server whenever a row's editing ends, a choice is made or the screen goes. The connection data
// and the federation open their own screens.
class QVXEditProfileViewController : public QVXViewController, public EditProfileHost {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXEditProfileViewController");

    explicit QVXEditProfileViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // Fills every row from the records; the prompts that change them call it by name.
    void updateFields();
    void showChangedData(bool) override { refesh(); }
    void refesh();
    void editEmail();
    void editPassword();
    void editPseudo();
    void chooseGender();
    void showFederation();
    void showBirthDatePicker(QWidget* sender);
    // The picture: the choice of a file or the removal, then the upload.
    void onPhoto();
    void choosePhotoFromLibrary();
    // No image removes the picture.
    void updateAvatar(const std::optional<QImage>& image);

    // EditProfileHost
    PlayerProfilePtr editedProfile() const override { return m_profile; }
    void setNeedsSave(bool on) override { m_needsSave = on; }
    void saveProfile(bool showActivity, std::function<void()> completion) override;

    bool needsSave() const { return m_needsSave; }
    EditProfileTextfieldField* pseudoField() const { return m_pseudoField; }
    EditProfileTextfieldField* emailField() const { return m_emailField; }
    EditProfileTextfieldField* passwordField() const { return m_passwordField; }
    EditProfileTextfieldField* nameField() const { return m_nameField; }
    EditProfileTextfieldField* firstNameField() const { return m_firstNameField; }
    EditProfileTextfieldField* genreField() const { return m_genreField; }
    EditProfileTextfieldComboField* countryField() const { return m_countryField; }
    EditProfileTextfieldField* cityField() const { return m_cityField; }
    EditProfileTextfieldField* birthDateField() const { return m_birthDateField; }
    EditProfileTextviewField* descriptionField() const { return m_descriptionField; }
    EditProfileTextfieldField* federationField() const { return m_federationField; }
    EditProfileTextfieldField* clubField() const { return m_clubField; }
    QWidget* emailView() const { return m_emailView; }
    QWidget* passwordView() const { return m_passwordView; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXRoundedButton* editAvatarBtn() const { return m_editAvatarBtn; }

    QSize sizeHint() const override { return {900, 760}; }

protected:
    void initView() override;

private:
    QWidget* section(QWidget* parent, const QString& titleKey);
    QWidget* container(QWidget* section);
    QString birthDateText(const QDateTime& date) const;

    PlayerProfilePtr m_profile;
    std::shared_ptr<const PlayerInfo> m_playerInfo;
    bool m_needsSave = false;
    // Only the answer of the latest save refreshes the form.
    quint64 m_saveGeneration = 0;
    QVXAvatarView* m_avatar = nullptr;
    QVXRoundedButton* m_editAvatarBtn = nullptr;
    QWidget* m_emailView = nullptr;
    QWidget* m_passwordView = nullptr;
    EditProfileTextfieldField* m_pseudoField = nullptr;
    EditProfileTextfieldField* m_emailField = nullptr;
    EditProfileTextfieldField* m_passwordField = nullptr;
    EditProfileTextfieldField* m_nameField = nullptr;
    EditProfileTextfieldField* m_firstNameField = nullptr;
    EditProfileTextfieldField* m_genreField = nullptr;
    EditProfileTextfieldComboField* m_countryField = nullptr;
    EditProfileTextfieldField* m_cityField = nullptr;
    EditProfileTextfieldField* m_birthDateField = nullptr;
    EditProfileTextviewField* m_descriptionField = nullptr;
    EditProfileTextfieldField* m_federationField = nullptr;
    EditProfileTextfieldField* m_clubField = nullptr;
};

} // namespace qv
