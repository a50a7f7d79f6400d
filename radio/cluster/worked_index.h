#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class GridModel;

// Which DXCC entities the log holds, and on which bands, for the spot marks.
// The sets are built from the log grid's QSO rows (column 8 entity, column 4
// band) when first asked after a change, so a burst of spots costs one pass
// over a large log and each mark after that a lookup.
class WorkedIndex : public QObject
{
public:
    explicit WorkedIndex(const GridModel *log, QObject *parent = nullptr);

    // An empty entity is never counted as worked.
    bool entityWorked(const QString &dxcc);
    bool entityWorkedOnBand(const QString &dxcc, const QString &band);

private:
    // Looked up by the grid's cell views, so a pass over the log copies only
    // the texts it has not seen yet.
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    using Texts = std::unordered_set<std::u16string, Hash, std::equal_to<>>;

    void changed() { m_stale = true; }
    void rebuild();

    QPointer<const GridModel> m_log;
    // Entity -> the bands it was worked on.
    std::unordered_map<std::u16string, Texts, Hash, std::equal_to<>> m_worked;
    bool m_stale = true;
};
