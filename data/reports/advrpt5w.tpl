// The Director of CIA's report, world view.
Y DIRECTOR OF CENTRAL INTELLIGENCE'S REPORT
S
S "We rate the ambition of & at #    on a scale of six.&&
S
Y INTELLIGENCE ON COMING EVENTS&
S
Y THREAT ANXIETIES FOR #
Y                       MEAN   SOCIAL ECON.  POLIT. MILIT. NUCLEAR
# #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S The world             #      #      #      #      #      #
S
Y REGIONS BY MEAN ANXIETY
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
