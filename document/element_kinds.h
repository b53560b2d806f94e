// The element kinds the chunk readers can make, found by the chunk tag an
// element is saved under. The panel and group readers create the element of
// a chunk through this table, so kinds from the folders above the document
// (splines layers, frames, texts, poses) are read without the document
// naming them: each folder's initialiser registers its own kinds.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TLayerElement;

// Makes an empty element of one kind; the reader then loads it.
using TElementFactory = std::function<std::shared_ptr<TLayerElement>()>;

// Adds a kind under its four-character tag. A tag of another length, or one
// that another kind already has, raises a TRuntimeError: two kinds must never
// read the same chunk.
void RegisterElementKind(const std::string& tag, TElementFactory factory);

// A new element of the kind registered for the tag; null for a tag no kind
// has (the reader then skips the chunk).
std::shared_ptr<TLayerElement> MakeElementForTag(const std::string& tag);

bool ElementKindRegistered(const std::string& tag);
