// The National Security Advisor's report, world view. The assessment takes its '&'
// marks first (the first stays a blank for the U.S.; another country's
// opening lines bring two more), then the figure sheet its '#', '&' and '<',
// then the influence table.
Y NATIONAL SECURITY REPORT&
S
Y ALLIANCES
S &&.
S & is& one of its region's powers.
Y POWERS OF ITS REGION&
S
Y WORLD LEADERS&
S
Y HOSTILE AND AMBITIOUS NATIONS OF THE & REGION&
S
Y FIGURES FOR #                  
S Threat anxieties felt by &:
S   Social anxiety                 <  Economic anxiety                <
S   Political anxiety              <  Military anxiety                <
S   Nuclear anxiety                <  Leadership (LER)                <
S   National product               <  Growth of product               <
S   Income per person              <  Quality of life                 <
S   Population                     <  Social programs                 <
S   Social outcry                  <  Intelligence budget             <
S   Military influence             <  Military spending               <
S   Men under arms                 <  Nuclear influence               <
S   Nuclear spending               <  Ambition                        <
S   Ethic                          <
S   Ideology #                                                        <
S
Y                                 MILITARY     TOTAL
Y                                 INFLUENCE    INFLUENCE
# #                               #            #
S #                               #            #
S The world                      #            #
S
Y REGION                          MILITARY     TOTAL
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #                               #            #
S #
