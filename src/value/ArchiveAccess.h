// Lets the model file's serialize function of a class, and the archive library's construction of a
// loaded object, reach the class's private members. Put RZ_ARCHIVE_ACCESS(Class) in the class; the
// free function `serialize(Archive&, Class&, const unsigned int)` is then defined in the archive
// header of the class's folder.
#pragma once

#include <boost/serialization/access.hpp>

#define RZ_ARCHIVE_ACCESS(Class)                  \
  friend class boost::serialization::access;     \
  template <class Archive>                        \
  friend void serialize(Archive& ar, Class& object, const unsigned int version)
