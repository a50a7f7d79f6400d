#include "radio/omnirig/rig_models.h"

#include <hamlib/rig.h>

#include <algorithm>

namespace {
int addModel(const rig_caps *caps, rig_ptr_t data)
{
    auto *list = static_cast<QList<RigModel> *>(data);
    list->append({int(caps->rig_model), QString::fromLatin1(caps->mfg_name).trimmed() + ' '
                                             + QString::fromLatin1(caps->model_name).trimmed()});
    return 1; // go on
}
} // namespace

QList<RigModel> hamlibRigModels()
{
    rig_set_debug(RIG_DEBUG_NONE);
    rig_load_all_backends();
    QList<RigModel> list;
    rig_list_foreach(addModel, &list);
    std::sort(list.begin(), list.end(), [](const RigModel &a, const RigModel &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.number < b.number;
    });
    return list;
}
