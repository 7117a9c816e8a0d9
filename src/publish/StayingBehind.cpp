#include "StayingBehind.h"

namespace ardok {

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

} // namespace ardok
