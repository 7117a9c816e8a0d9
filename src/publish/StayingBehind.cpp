#include "StayingBehind.h"

namespace ardok {

namespace {

constexpr int kNamesShown = 10;

} // namespace

StayingBehind OriginalsStayingBehind(const PublishPlan& plan) {
    StayingBehind behind;
    const QString webCopyOnly = WebCopyOnlyReason();
    const QString holdsLocation = HoldsLocationReason();
    // An upload keeps both kinds in KeptBack; a publish finds the first kind
    // while it reads the gallery folder (LeftOut).
    for (const QList<PlanNote>* notes : {&plan.LeftOut, &plan.KeptBack})
        for (const PlanNote& note : *notes) {
            if (note.Why == webCopyOnly)
                behind.WebCopyOnly << note.Shown;
            else if (note.Why == holdsLocation)
                behind.HoldsLocation << note.Shown;
        }
    return behind;
}

QString NamesOfStayingBehind(const QStringList& names) {
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown)
        shown << QStringLiteral("\u2026");
    return shown.join(QStringLiteral(", "));
}

} // namespace ardok
