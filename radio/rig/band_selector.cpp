#include "radio/rig/band_selector.h"

#include <QComboBox>

namespace {
// Item data of the temporary item: the index chosen before it went in.
constexpr int kRolTemporal = Qt::UserRole + 71;

int temporal(const QComboBox *selector)
{
    for (int i = 0; i < selector->count(); ++i)
        if (selector->itemData(i, kRolTemporal).isValid())
            return i;
    return -1;
}
} // namespace

void muestraBandaDelRig(QComboBox *selector, const QString &banda)
{
    const int tmp = temporal(selector);
    int fijo = -1;
    for (int i = 0; i < selector->count(); ++i)
        if (i != tmp && selector->itemText(i) == banda)
            fijo = i;
    if (fijo >= 0) {
        if (tmp >= 0)
            quitaBandaTemporal(selector);
        selector->setCurrentIndex(selector->findText(banda, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    if (tmp >= 0) {
        selector->setItemText(tmp, banda);
        selector->setCurrentIndex(tmp);
        return;
    }
    const int anterior = selector->currentIndex();
    selector->addItem(banda);
    selector->setItemData(selector->count() - 1, anterior, kRolTemporal);
    selector->setCurrentIndex(selector->count() - 1);
}

void quitaBandaTemporal(QComboBox *selector)
{
    const int tmp = temporal(selector);
    if (tmp < 0)
        return;
    const int anterior = selector->itemData(tmp, kRolTemporal).toInt();
    const bool actual = selector->currentIndex() == tmp;
    selector->removeItem(tmp);
    if (actual && anterior >= 0 && anterior < selector->count())
        selector->setCurrentIndex(anterior);
}
