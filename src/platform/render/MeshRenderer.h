#pragma once
// Draws a mesh with a material at its object's transform.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

class MeshRenderer : public CloneableComponent<MeshRenderer> {
 public:
  MeshPtr mesh;
  MaterialPtr material;
  int sortingOrder = 0;  // among transparent renderers: higher draws later
  bool castShadows = false;
  bool sceneryShadow = false;  // cast only at the highest shadow detail (goal frames)
  int layer = 0;               // cameras draw the layers in their mask

  // The mesh's box in world space (empty without a mesh).
  Bounds bounds() const;
  // Materials are shared between copies unless one asks for its own.
  Material& OwnMaterial();

  void OnEnable() override;
  void OnDisable() override;
};
