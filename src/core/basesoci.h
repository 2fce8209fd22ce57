// Includes SOCI without its optional Boost glue: the Debian package enables it
// in soci-config.h, but the glue is only templates that this program never
// uses, and Boost's headers are not a dependency of the build. Include this
// header instead of <soci/soci.h>.
#pragma once
#include <soci/soci-config.h>
#undef SOCI_HAVE_BOOST
#undef SOCI_HAVE_BOOST_DATE_TIME
#include <soci/soci.h>
