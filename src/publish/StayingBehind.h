#pragma once

#include "PublishPlan.h"

#include <QStringList>

namespace ardok {

// The originals a run leaves behind on purpose that the user is told of by
// name, as shown ("trip/a.heic"), by why: the pages show only their web copies
// (the originals are not published, or browsers show none of their kind), or
// they hold the place where they were taken and the user left them out.
struct StayingBehind {
    QStringList WebCopyOnly;
    QStringList HoldsLocation;

    bool IsEmpty() const { return WebCopyOnly.isEmpty() && HoldsLocation.isEmpty(); }
};

// Of an upload's or a publish's plan: its notes of both kinds, wherever the
// plan keeps them. Other notes (links out of a folder, what is no regular
// file) are told their own way.
StayingBehind OriginalsStayingBehind(const PublishPlan& plan);

} // namespace ardok
