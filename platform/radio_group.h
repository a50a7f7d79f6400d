#pragma once
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of radio buttons addressed by index (-1: none). Click()
// follows every change of the chosen item, by the user or by SetItemIndex.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const { return m_buttons.value(index); }
    int Count() const { return int(m_buttons.size()); }

signals:
    void Click();

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};
