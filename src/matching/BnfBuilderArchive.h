// The model file's record of the grammar writer: its open groups (types, item counts, repeat
// flags, bottom first), the text written so far and the word count.
#pragma once

#include "matching/BnfBuilder.h"
#include "value/QtArchive.h"

#include <algorithm>
#include <boost/archive/archive_exception.hpp>

namespace RZ {
namespace Dialog {

/// Loading refuses open groups that are missing (the top level is always open) or whose three
/// stacks differ in size, and counts that are negative or larger than the text: each word and
/// each group counted wrote at least one character of it.
template <class Archive>
void serialize(Archive& ar, BnfBuilder& builder, const unsigned int) {
  ar & static_cast<QVector<BnfGroup>&>(builder.groupTypes);
  ar & builder.text;
  ar & static_cast<QVector<int>&>(builder.itemCounts);
  ar & static_cast<QVector<bool>&>(builder.repeatFlags);
  ar & builder.wordCount;
  if constexpr (rzarchive::isLoading<Archive>()) {
    const int written = builder.text.size();
    const auto counted = [written](int count) { return count >= 0 && count <= written; };
    if (builder.groupTypes.isEmpty() || builder.itemCounts.size() != builder.groupTypes.size() ||
        builder.repeatFlags.size() != builder.groupTypes.size() || !counted(builder.wordCount) ||
        !std::all_of(builder.itemCounts.cbegin(), builder.itemCounts.cend(), counted))
      throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                              "grammar writer out of step");
  }
}

}  // namespace Dialog
}  // namespace RZ
