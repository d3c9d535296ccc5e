/*
 * Fills in two substitute kits with fixed colours, chosen only from this team's own shirts; the
 * opponent plays no part.
 */
#include "competitions/records/TeamDefinition.h"

void TeamDefinition::CalcAlternativeColor1(glm::vec4& pants, glm::vec4& shirt,
                                           glm::vec4& socks) const {
  if (IsRed(colShirt1) || IsRed(colShirt2)) {
    pants = glm::vec4(0.0f, 0.0f, 0.75f, 1.0f);
    shirt = socks = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  } else {
    pants = glm::vec4(0.75f, 0.0f, 0.0f, 1.0f);
    shirt = socks = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  }
}

void TeamDefinition::CalcAlternativeColor2(glm::vec4& pants, glm::vec4& shirt,
                                           glm::vec4& socks) const {
  // Example: a team left at the default shirts (1, 1, 1) passes the 0.8 limit and gets the grey
  // kit.
  if (IsWhite(colShirt1) || IsWhite(colShirt2)) {
    pants = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
    shirt = socks = glm::vec4(0.3f, 0.3f, 0.3f, 1.0f);
  } else {
    pants = glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    shirt = socks = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
  }
}
