/*
 * Checks the registry that maps a four-character tag to a function making an element: first what
 * it hands out, then which registrations it refuses. Both tests work on the same registry, so they
 * use different tags; the first one needs tkd1 to be free when it starts.
 */
#include "document/element_kinds.h"

#include <gtest/gtest.h>

#include "document/element_base.h"
#include "platform/runtime_error.h"

namespace {

struct TTaggedElement : TLayerElement {};

}  // namespace

TEST(ElementKinds, ReadersMakeTheKindRegisteredForATag) {
  EXPECT_FALSE(ElementKindRegistered("tkd1"));
  EXPECT_EQ(MakeElementForTag("tkd1"), nullptr);
  RegisterElementKind("tkd1", [] { return std::make_shared<TTaggedElement>(); });
  ASSERT_TRUE(ElementKindRegistered("tkd1"));
  auto first = MakeElementForTag("tkd1");
  auto second = MakeElementForTag("tkd1");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);  // a new element for every chunk
  EXPECT_NE(dynamic_cast<TTaggedElement*>(first.get()), nullptr);
  EXPECT_EQ(MakeElementForTag("tkd2"), nullptr);
}

TEST(ElementKinds, TagsAreFourCharactersAndBelongToOneKind) {
  auto make = [] { return std::make_shared<TTaggedElement>(); };
  RegisterElementKind("tkd3", make);
  struct TCase {
    const char* tag;
    const char* message;
  } cases[] = {{"tkd3", "F:RegisterElementKind tag taken:tkd3"},
               {"tk", "F:RegisterElementKind wrong tag:tk"},
               {"tkd45", "F:RegisterElementKind wrong tag:tkd45"}};
  // The first tag was registered just above and is refused as taken; the others have two and five
  // characters.
  for (const TCase& c : cases) {
    try {
      RegisterElementKind(c.tag, make);
      ADD_FAILURE() << c.tag;
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A null maker is refused as well, and the refusal must leave the tag unregistered.
  EXPECT_THROW(RegisterElementKind("tkd6", nullptr), TRuntimeError);
  EXPECT_FALSE(ElementKindRegistered("tkd6"));
}
