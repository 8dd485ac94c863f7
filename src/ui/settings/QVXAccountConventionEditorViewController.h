#pragma once

#include "model/Conventions.h"
#include "settings/ConventionEditorRows.h"
#include "ui/settings/ConventionScreen.h"

namespace qv {

// The conventions of one group. Editable, every value is a radio row and a click stores it for the
// player at once and saves the settings; read-only, each convention shows its selected value.
class QVXAccountConventionEditorViewController : public ConventionScreen {
    Q_OBJECT
public:
    explicit QVXAccountConventionEditorViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override {
        return QStringLiteral("QVXAccountConventionEditorViewController");
    }

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index) { m_groupIndex = index; }
    ConventionGroupPtr group() const { return m_group; }
    const QList<ConventionEditorRow>& rows() const { return m_rows; }

    void reloadData();

protected:
    void initView() override;
    void rowClicked(int row) override;

private:
    int m_groupIndex = 0;
    ConventionsPtr m_conventions;
    ConventionGroupPtr m_group;
    QList<ConventionEditorRow> m_rows;
};

} // namespace qv
