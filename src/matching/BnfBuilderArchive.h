// The model file's record of the grammar writer: its open groups (types, item counts, repeat
// flags, bottom first), the text written so far and the word count.
#pragma once

#include "matching/BnfBuilder.h"
#include "value/QtArchive.h"

namespace RZ {
namespace Dialog {

template <class Archive>
void serialize(Archive& ar, BnfBuilder& builder, const unsigned int) {
  ar & static_cast<QVector<BnfGroup>&>(builder.groupTypes);
  ar & builder.text;
  ar & static_cast<QVector<int>&>(builder.itemCounts);
  ar & static_cast<QVector<bool>&>(builder.repeatFlags);
  ar & builder.wordCount;
}

}  // namespace Dialog
}  // namespace RZ
